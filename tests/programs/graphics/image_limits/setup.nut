title <- "image_limits";
width <- 64;
height <- 48;
