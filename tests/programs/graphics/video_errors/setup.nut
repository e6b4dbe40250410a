title <- "video_errors";
width <- 64;
height <- 48;
debug <- true;
