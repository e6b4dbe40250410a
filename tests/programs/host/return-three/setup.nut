title = "return three";
