// start.nut that does not compile
