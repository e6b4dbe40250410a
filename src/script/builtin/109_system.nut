// ルートテーブルの組み込みスクリプト: フレーム制御 (halt / exit / stop)、出力関数、
// 文字列置換、多次元配列、終了ハンドラー。
// どのユーザースクリプトよりも先に一度だけ実行される。

__exit_flag__ <- false;
__exit_code__ <- 0;

// フレームをホストに返す。
function halt()
{
	suspend(null);
}

// 終了コードを設定してフレームを返す。ホストは次のフレームを再開しない。
function exit(exit_code = 0)
{
	if (typeof exit_code != "integer") {
		throw "exit():終了コードに指定できるのは整数値のみです";
	}
	::__exit_flag__ = true;
	::__exit_code__ = exit_code;
	::halt();
}

// 以後スクリプトは進まない。ウィンドウが閉じられるまでフレームを返し続ける。
function stop()
{
	while (true) {
		::halt();
	}
}

// 配列の要素を個別の引数として func を呼ぶ。func がクラスならインスタンスを作る。
function acall(func, args)
{
	switch (args.len()) {
	case 0: return func();
	case 1: return func(args[0]);
	case 2: return func(args[0], args[1]);
	case 3: return func(args[0], args[1], args[2]);
	case 4: return func(args[0], args[1], args[2], args[3]);
	case 5: return func(args[0], args[1], args[2], args[3], args[4]);
	case 6: return func(args[0], args[1], args[2], args[3], args[4], args[5]);
	case 7: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6]);
	case 8: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
	case 9: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8]);
	case 10: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9]);
	case 11: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9], args[10]);
	case 12: return func(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9], args[10], args[11]);
	}
	throw "acall:指定できる引数は０～１２個です。";
}

// ----------------------------------------------------------------------------
// 出力

squirrel_default_print__ <- print;

// ホストの出力バッファを超えないよう、文字列は 400 文字以下の断片に分けて書く。
// 断片の境目はサロゲートペアの途中に来ないよう手前にずらす。
function print(value)
{
	if (typeof value != "string") {
		::squirrel_default_print__(value);
		return;
	}
	local length = value.len();
	local begin = 0;
	while (begin < length) {
		local end = begin + 400;
		if (end >= length) {
			end = length;
		} else if (value[end] >= 0xDC00 && value[end] <= 0xDFFF && value[end - 1] >= 0xD800 && value[end - 1] <= 0xDBFF) {
			--end;
		}
		::squirrel_default_print__(value.slice(begin, end));
		begin = end;
	}
}

function println(value)
{
	::print(value);
	::print("\n");
}

function printf(fmt, ...)
{
	if (vargv.len() > 10) {
		throw "printfのパラメータ引数が多すぎます。(最大10個まで)";
	}
	local args = [this, fmt];
	args.extend(vargv);
	::print(::format.acall(args));
}

// 値を中身まで再帰的に表示する。循環参照は検出しない。
function print_r(value)
{
	::printv_element(0, value);
}

function printv_indent(count)
{
	for (local i = 0; i < count; ++i) {
		::print("    ");
	}
}

// 改行とタブをエスケープして二重引用符で囲む。
function printv_string(str)
{
	local text = "";
	local begin = 0;
	local length = str.len();
	for (local i = 0; i < length; ++i) {
		local c = str[i];
		if (c == '\n' || c == '\t') {
			text += str.slice(begin, i) + (c == '\n' ? "\\n" : "\\t");
			begin = i + 1;
		}
	}
	text += str.slice(begin);
	::print("\"" + text + "\"\n");
}

function printv_element(indent, value)
{
	switch (type(value)) {
	case "null":
		::print("null\n");
		return;
	case "string":
		::printv_string(value);
		return;
	case "array":
	case "table":
	case "class":
		::print(value);
		::print("\n");
		::printv_indent(indent);
		::print("{\n");
		foreach (key, element in value) {
			::printv_indent(indent + 1);
			::print("[");
			::print(key);
			::print("] => ");
			::printv_element(indent + 1, element);
		}
		::printv_indent(indent);
		::print("}\n");
		return;
	case "instance":
		::print(value);
		::print("\n");
		::printv_indent(indent);
		::print("{\n");
		foreach (key, member in value.getclass()) {
			::printv_indent(indent + 1);
			::print("[");
			::print(key);
			::print("] => ");
			::printv_element(indent + 1, value[key]);
		}
		::printv_indent(indent);
		::print("}\n");
		return;
	}
	::print(value);
	::print("\n");
}

// デバッグ出力は DEBUG が真のときだけ出力関数そのもの、偽なら何もしない関数。
if (("DEBUG" in getroottable()) && ::DEBUG) {
	dprint <- print;
	dprintln <- println;
	dprintf <- printf;
	dprint_r <- print_r;
} else {
	dprint <- function(value) {};
	dprintln <- function(value) {};
	dprintf <- function(fmt, ...) {};
	dprint_r <- function(value) {};
}

// ----------------------------------------------------------------------------
// 文字列置換

// 左から走査し、重ならない出現をすべて置き換える。置換後の文字列は再走査しない。
function replace_str(str, target, repstr)
{
	local targetLength = target.len();
	if (targetLength == 0) {
		return str;
	}
	local result = "";
	local begin = 0;
	local found = str.find(target, begin);
	while (found != null) {
		result += str.slice(begin, found) + repstr;
		begin = found + targetLength;
		found = str.find(target, begin);
	}
	return result + str.slice(begin);
}

// 正規表現の一致を置き換える。空の一致は置き換えずに一文字進める (無限ループ防止)。
function replace_reg(str, reg, repstr)
{
	if (typeof reg == "string") {
		reg = ::regexp(reg);
	}
	local length = str.len();
	local result = "";
	local begin = 0;
	local from = 0;
	while (from < length) {
		local match = reg.search(str, from);
		if (match == null) {
			break;
		}
		if (match.end > match.begin) {
			result += str.slice(begin, match.begin) + repstr;
			begin = match.end;
			from = match.end;
		} else {
			from = match.begin + 1;
			while (from < length && (str[from] & 0xC0) == 0x80) {
				++from;
			}
		}
	}
	return result + str.slice(begin);
}

// ----------------------------------------------------------------------------
// 多次元配列

function array2(d1, d2, fill = null)
{
	local result = ::array(d1);
	for (local i = 0; i < d1; ++i) {
		result[i] = ::array(d2, fill);
	}
	return result;
}

function array3(d1, d2, d3, fill = null)
{
	local result = ::array(d1);
	for (local i = 0; i < d1; ++i) {
		result[i] = ::array2(d2, d3, fill);
	}
	return result;
}

function array4(d1, d2, d3, d4, fill = null)
{
	local result = ::array(d1);
	for (local i = 0; i < d1; ++i) {
		result[i] = ::array3(d2, d3, d4, fill);
	}
	return result;
}

// ----------------------------------------------------------------------------
// システムイベントハンドラー

class SystemEventHandlers__
{
	m_handlers = null;

	constructor()
	{
		m_handlers = [];
	}

	function isEmpty()
	{
		return m_handlers.len() == 0;
	}

	function contains(handler)
	{
		foreach (registered in m_handlers) {
			if (registered == handler) {
				return true;
			}
		}
		return false;
	}

	// 同じハンドラーを重複して登録できる。
	function add(handler)
	{
		m_handlers.append(handler);
		return true;
	}

	function remove(handler)
	{
		foreach (index, registered in m_handlers) {
			if (registered == handler) {
				m_handlers.remove(index);
				return true;
			}
		}
		return false;
	}

	function removeAt(index)
	{
		if (index < 0 || index >= m_handlers.len()) {
			return false;
		}
		m_handlers.remove(index);
		return true;
	}

	function clear()
	{
		m_handlers.clear();
	}

	function getHandlers()
	{
		return m_handlers;
	}

	// 登録順にすべてのハンドラーを同じ引数で呼ぶ。
	function call(...)
	{
		local count = vargv.len();
		if (count > 5) {
			throw "システムイベントハンドラーの呼び出し引数が多すぎます。";
		}
		foreach (handler in m_handlers) {
			switch (count) {
			case 0: handler(); break;
			case 1: handler(vargv[0]); break;
			case 2: handler(vargv[0], vargv[1]); break;
			case 3: handler(vargv[0], vargv[1], vargv[2]); break;
			case 4: handler(vargv[0], vargv[1], vargv[2], vargv[3]); break;
			case 5: handler(vargv[0], vargv[1], vargv[2], vargv[3], vargv[4]); break;
			}
		}
	}
}

exit_handlers <- SystemEventHandlers__();

// ホストが終了時に一度だけ呼ぶ。
function _on_exit_()
{
	::exit_handlers.call();
}
