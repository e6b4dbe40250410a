return "lib";
