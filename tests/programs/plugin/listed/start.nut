recorder("frame 1");
import("recorder"); // already imported: not set up again
halt();
recorder("frame 2");
return 0;
