title <- "text";
width <- 160;
height <- 120;
