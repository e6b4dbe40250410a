width <- 64;
height <- 48;
scripts <- ["lib/greet.nut"];
