// Log ライブラリの組み込みスクリプト: レベル付きの行をログファイルとコンソールに書く。
// DEBUG が真のときだけ書き、偽なら書く関数は何もしない (ファイルも作らない)。
// 空の Log テーブルを作った直後に一度だけ実行される。

Log.Level <- {
	DEBUG = 0,
	INFO = 1,
	WARNING = 2,
	ERROR = 3,
};

Log.Mode <- {
	FILE = 1,
	CONSOLE = 2,
};

Log.g_outputPath <- "log.txt";
Log.g_outputMode <- Log.Mode.FILE;

function Log::setOutputPath(newPath)
{
	::Log.g_outputPath = newPath;
}

function Log::getOutputPath()
{
	return ::Log.g_outputPath;
}

function Log::setOutputMode(mode)
{
	::Log.g_outputMode = mode;
}

// 引数が渡されても無視する。
function Log::getOutputMode(...)
{
	return ::Log.g_outputMode;
}

// DEBUG は書くたびに見る (スクリプトが途中で変えてもよい)。
function Log::enabled__()
{
	local root = ::getroottable();
	if (!("DEBUG" in root)) {
		return false;
	}
	return root.DEBUG ? true : false;
}

function Log::clear()
{
	if (!::Log.enabled__()) {
		return;
	}
	::IO.writeTextFile(::Log.g_outputPath, "");
}

// Log.d などを呼んだ関数のソース名と行。この関数自身が一段増やすので、
// Log.d などの中から直接呼ぶこと (getstackinfos の 0 はそれ自身、1 はこの関数、2 は Log.d)。
function Log::caller__()
{
	local info = ::getstackinfos(3);
	if (info == null) {
		return { src = "", line = 0 };
	}
	return info;
}

function Log::d(tag, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local caller = ::Log.caller__();
	::Log.write__(::Log.Level.DEBUG, tag, caller.src, caller.line, message);
}

function Log::i(tag, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local caller = ::Log.caller__();
	::Log.write__(::Log.Level.INFO, tag, caller.src, caller.line, message);
}

function Log::w(tag, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local caller = ::Log.caller__();
	::Log.write__(::Log.Level.WARNING, tag, caller.src, caller.line, message);
}

function Log::e(tag, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local caller = ::Log.caller__();
	::Log.write__(::Log.Level.ERROR, tag, caller.src, caller.line, message);
}

function Log::write(level, tag, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local caller = ::Log.caller__();
	::Log.write__(level, tag, caller.src, caller.line, message);
}

// 年/月/日 時:分:秒 (ローカル時刻)。
function Log::getCurrentDate()
{
	local now = ::date();
	return ::format("%d/%02d/%02d %02d:%02d:%02d",
		now.year, now.month + 1, now.day, now.hour, now.min, now.sec);
}

function Log::text__(value)
{
	return ::type(value) == "string" ? value : "" + value;
}

function Log::levelLetter__(level)
{
	switch (level) {
	case 0: return "d";
	case 1: return "i";
	case 2: return "w";
	case 3: return "e";
	}
	return "-";
}

function Log::write__(level, tag, sourceName, sourceLine, message)
{
	if (!::Log.enabled__()) {
		return;
	}
	local line = ::format("[%s] <%s> %s %s(%d) %s\n",
		::Log.levelLetter__(level), ::Log.text__(tag), ::Log.getCurrentDate(),
		::Log.text__(sourceName), sourceLine, ::Log.text__(message));
	local mode = ::Log.g_outputMode;
	if (mode & ::Log.Mode.FILE) {
		::IO.appendTextFile(::Log.g_outputPath, line);
	}
	if (mode & ::Log.Mode.CONSOLE) {
		::print(line);
	}
}
