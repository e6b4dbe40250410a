title <- "values";
width <- 64;
height <- 64;
