return "top";
