::runs <- ("runs" in getroottable()) ? ::runs + 1 : 1; return ::runs;
