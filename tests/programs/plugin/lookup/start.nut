import("alpha.dll"); // libalpha.so beside the program
import("beta");      // beta.so beside the program
import("gamma.so");  // the file name itself
import("delta");     // the program folder before the system's path
import("epsilon");   // only on the system's path
print(alpha("") + " " + beta("") + " " + gamma("") + " " + delta("") + " " + epsilon("") + "\n");
return 0;
