// With DEBUG false every writing function of Log does nothing: no log.txt, no console line.
Log.setOutputMode(Log.Mode.FILE | Log.Mode.CONSOLE);
Log.clear();
Log.d("title", "debug");
Log.i("title", "info");
Log.w("title", "warning");
Log.e("title", "error");
Log.write(Log.Level.INFO, "title", "write");
print("debug=" + DEBUG + "\n");
exit(0);
