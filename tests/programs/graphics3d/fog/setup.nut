title <- "fog";
width <- 64;
height <- 64;
