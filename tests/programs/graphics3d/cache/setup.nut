title <- "cache";
width <- 64;
height <- 64;
