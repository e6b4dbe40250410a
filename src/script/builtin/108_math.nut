// Math ライブラリの組み込みスクリプト: 数値と配列の演算、補間、範囲への制限、並べ替え、
// 数列、距離と角度。ネイティブ部分 (toRadian, toDegree, Random, Bezier) を Math テーブルに
// 登録した直後に一度だけ実行される。

// ----------------------------------------------------------------------------
// 要素ごとの演算

// 両方が配列なら同じ長さのときだけ組ごとに (長さが違えば null)、片方だけが配列なら
// その各要素ともう一方の値との間で、どちらも配列でなければ二つの値の間で operation を呼ぶ。
// 配列の結果はいつも新しい配列になる。
function Math::elementwise__(lhs, rhs, operation)
{
	local lhsIsArray = ::type(lhs) == "array";
	local rhsIsArray = ::type(rhs) == "array";
	if (lhsIsArray && rhsIsArray) {
		local count = lhs.len();
		if (count != rhs.len()) {
			return null;
		}
		local result = ::array(count);
		for (local i = 0; i < count; ++i) {
			result[i] = operation(lhs[i], rhs[i]);
		}
		return result;
	}
	if (lhsIsArray) {
		local count = lhs.len();
		local result = ::array(count);
		for (local i = 0; i < count; ++i) {
			result[i] = operation(lhs[i], rhs);
		}
		return result;
	}
	if (rhsIsArray) {
		local count = rhs.len();
		local result = ::array(count);
		for (local i = 0; i < count; ++i) {
			result[i] = operation(lhs, rhs[i]);
		}
		return result;
	}
	return operation(lhs, rhs);
}

// n が配列なら各要素に、そうでなければ n そのものに operation を呼ぶ。
function Math::each__(n, operation)
{
	if (::type(n) != "array") {
		return operation(n);
	}
	local count = n.len();
	local result = ::array(count);
	for (local i = 0; i < count; ++i) {
		result[i] = operation(n[i]);
	}
	return result;
}

// 言語そのものの演算子を使うので、整数どうしの結果は整数になる。
function Math::add(lhs, rhs)
{
	return ::Math.elementwise__(lhs, rhs, function(a, b) { return a + b; });
}

function Math::sub(lhs, rhs)
{
	return ::Math.elementwise__(lhs, rhs, function(a, b) { return a - b; });
}

function Math::mul(lhs, rhs)
{
	return ::Math.elementwise__(lhs, rhs, function(a, b) { return a * b; });
}

function Math::div(lhs, rhs)
{
	return ::Math.elementwise__(lhs, rhs, ::Math.divide__);
}

function Math::mod(lhs, rhs)
{
	return ::Math.elementwise__(lhs, rhs, ::Math.remainder__);
}

// 整数どうしの / と %: この処理系では整数の % 0 が例外にならず不定の値を返し、
// 最小の整数を -1 で割るとプロセスごと落ちるので、その二つだけ先に片付ける。
function Math::divide__(a, b)
{
	if (::type(a) == "integer" && ::type(b) == "integer") {
		if (b == 0) {
			throw "division by zero";
		}
		if (b == -1) {
			return -a;
		}
	}
	return a / b;
}

function Math::remainder__(a, b)
{
	if (::type(a) == "integer" && ::type(b) == "integer") {
		if (b == 0) {
			throw "division by zero";
		}
		if (b == -1) {
			return 0;
		}
	}
	return a % b;
}

// ----------------------------------------------------------------------------
// 補間と範囲への制限

function Math::lerp_v(start, end, ratio)
{
	return start + (end - start) * ratio;
}

function Math::lerp(start, end, ratio)
{
	return ::Math.elementwise__(start, end, function(s, e) { return ::Math.lerp_v(s, e, ratio); });
}

function Math::clamp_v(n, min, max)
{
	if (n < min) {
		return min;
	}
	if (n > max) {
		return max;
	}
	return n;
}

function Math::clamp(n, min, max)
{
	return ::Math.each__(n, function(value) { return ::Math.clamp_v(value, min, max); });
}

// 範囲を出たら反対の端に回る。
function Math::rclamp_v(n, min, max)
{
	if (n < min) {
		return max;
	}
	if (n > max) {
		return min;
	}
	return n;
}

function Math::rclamp(n, min, max)
{
	return ::Math.each__(n, function(value) { return ::Math.rclamp_v(value, min, max); });
}

// 最初の引数が配列なら、その要素の中から選ぶ (残りの引数は見ない)。
function Math::pick__(values, better)
{
	if (values.len() == 0) {
		throw "wrong number of parameters";
	}
	if (::type(values[0]) == "array") {
		values = values[0];
	}
	local count = values.len();
	if (count == 0) {
		return null;
	}
	local result = values[0];
	for (local i = 1; i < count; ++i) {
		if (better(values[i], result)) {
			result = values[i];
		}
	}
	return result;
}

function Math::min(...)
{
	return ::Math.pick__(vargv, function(a, b) { return a < b; });
}

function Math::max(...)
{
	return ::Math.pick__(vargv, function(a, b) { return a > b; });
}

// ----------------------------------------------------------------------------
// 並べ替え

// 配列をその場で並べ替える。seed が null なら時刻から乱数を作る。
function Math::shuffle(values, seed = null)
{
	local random = seed == null ? ::Math.Random() : ::Math.Random(seed);
	local last = values.len() - 1;
	for (local i = 0; i <= last; ++i) {
		local j = random.nextInt(i, last);
		local value = values[i];
		values[i] = values[j];
		values[j] = value;
	}
	return values;
}

// 並べ替えた複製を返す。values は変わらない。
function Math::shuffled(values, seed = null)
{
	return ::Math.shuffle(clone values, seed);
}

// ----------------------------------------------------------------------------
// 数列

// start から end まで (end を含む) abs(step) ずつ進む配列。start と end が等しいときは [start]。
// 進まない歩幅 (0、浮動小数点の精度で消える歩幅、整数のあふれ) では、そこで止まる。
function Math::range(start, end, step = 1)
{
	if (start == end) {
		return [start];
	}
	local stride = step < 0 ? -step : step;
	if (!(stride > 0)) {
		return [start];
	}
	local result = [];
	local value = start;
	if (start < end) {
		while (value <= end) {
			result.append(value);
			local next = value + stride;
			if (next <= value) {
				break;
			}
			value = next;
		}
	} else {
		while (value >= end) {
			result.append(value);
			local next = value - stride;
			if (next >= value) {
				break;
			}
			value = next;
		}
	}
	return result;
}

// value が begin と end の間にあるか (両端を含む、begin と end の大小は問わない)。
function Math::between(value, begin, end)
{
	if (begin > end) {
		local swap = begin;
		begin = end;
		end = swap;
	}
	return begin <= value && value <= end;
}

// ----------------------------------------------------------------------------
// 距離と角度: 点は配列 [x, y]、または四つの座標で渡す。

// 二つの点の差 [dx, dy]。引数が二つでも四つでもなければ例外。
function Math::delta__(args)
{
	switch (args.len()) {
	case 2:
		return [args[1][0] - args[0][0], args[1][1] - args[0][1]];
	case 4:
		return [args[2] - args[0], args[3] - args[1]];
	}
	throw "wrong number of parameters";
}

function Math::distance(...)
{
	local delta = ::Math.delta__(vargv);
	// 浮動小数点で掛けるので、大きな整数座標でも二乗があふれない。
	local dx = delta[0].tofloat();
	local dy = delta[1].tofloat();
	return ::sqrt(dx * dx + dy * dy);
}

function Math::angle(...)
{
	local delta = ::Math.delta__(vargv);
	return ::atan2(delta[1], delta[0]);
}
