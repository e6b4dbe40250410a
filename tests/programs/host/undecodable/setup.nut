// neither encoding: a Latin-1 byte after UTF-8 text
