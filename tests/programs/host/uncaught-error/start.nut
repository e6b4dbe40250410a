halt();
throw "boom";
