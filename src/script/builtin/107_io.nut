// IO ライブラリの組み込みスクリプト: ファイルの有無、テキストファイルの一括読み書き、
// ディレクトリの列挙。ネイティブ登録の直後に一度だけ実行される。

// パスにファイルかディレクトリがあるか。
IO.exists <- function(path)
{
	return ::IO.File(path).exists();
}

// パスにファイルがあるか。
IO.existsFile <- function(path)
{
	return ::IO.File(path).isFile();
}

// パスにディレクトリがあるか。
IO.existsDirectory <- function(path)
{
	return ::IO.File(path).isDirectory();
}

// テキストファイル全体を読む。読めなければ null。
IO.readTextFile <- function(path, encoding = ::IO.Encoding.SJIS)
{
	try {
		local reader = ::IO.TextReader(path, 0, encoding);
		local text = reader.readAll();
		reader.close();
		return text;
	}
	catch (e) {
		return null;
	}
}

// テキストファイルを作り直して書く。全部書けたら true。
IO.writeTextFile <- function(path, text, encoding = ::IO.Encoding.SJIS)
{
	try {
		local writer = ::IO.TextWriter(path, 0, encoding);
		local count = writer.write(text);
		writer.close();
		return count == text.len();
	}
	catch (e) {
		return false;
	}
}

// テキストファイルの末尾に書き足す。全部書けたら true。
IO.appendTextFile <- function(path, text, encoding = ::IO.Encoding.SJIS)
{
	try {
		local writer = ::IO.TextWriter(path, ::IO.OpenOption.APPEND, encoding);
		local count = writer.write(text);
		writer.close();
		return count == text.len();
	}
	catch (e) {
		return false;
	}
}

// path とその下を深さ優先で process に渡す。ディレクトリは子より先。
// maxLevel は開始位置から何階層下まで降りるか (null なら 9999、0 なら開始位置だけ)。
IO.enumerate <- function(path, maxLevel, process)
{
	if (maxLevel == null) {
		maxLevel = 9999;
	}
	::IO.enumerate_(::IO.File(path), maxLevel, process);
}

IO.enumerate_ <- function(file, maxLevel, process)
{
	if (maxLevel < 0) {
		return;
	}
	process(file);
	if (file.isDirectory()) {
		foreach (child in file.getChildren()) {
			::IO.enumerate_(child, maxLevel - 1, process);
		}
	}
}
