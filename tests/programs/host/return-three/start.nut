print("frame one\n");
return 3;
