print(windowTitle() + "\n");
return 0;
