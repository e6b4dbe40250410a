title <- "register font";
width <- 64;
height <- 48;
