::count <- ("count" in getroottable()) ? ::count + 1 : 1;
