// exit: 3
// The integer the main function returns is the shell's exit status.
print("returning 3\n");
return 3;
