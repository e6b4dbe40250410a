title <- "typewriter";
width <- 96;
height <- 96;
