title = "shift_jis";
