onlysetup("frame 1");
halt();
onlysetup("frame 2");
return 0;
