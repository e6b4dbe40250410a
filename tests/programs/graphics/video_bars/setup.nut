title <- "video_bars";
width <- 350;
height <- 24;
