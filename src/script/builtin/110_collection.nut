// Collection ライブラリの組み込みスクリプト: 配列とテーブルの複写と絞り込み。
// 空の Collection テーブルを作った直後に一度だけ実行される。

// src の中身で dst を置き換えて dst を返す。配列どうし、テーブルどうしのみ。
function Collection::copy(dst, src)
{
	local kind = ::type(dst);
	if (kind != ::type(src) || (kind != "array" && kind != "table")) {
		throw "type miss match";
	}
	// 自分自身への複写: 先に空にすると中身が失われるので、何もしない。
	if (dst == src) {
		return dst;
	}
	if (kind == "array") {
		dst.resize(src.len());
		foreach (index, value in src) {
			dst[index] = value;
		}
	} else {
		dst.clear();
		foreach (key, value in src) {
			dst[key] <- value;
		}
	}
	return dst;
}

// filter(key, value) が keep と等しい項目だけの新しい集まり。配列の添字は詰められる。
function Collection::filtered__(collection, filter, keep)
{
	switch (::type(collection)) {
	case "array": {
		local result = [];
		foreach (index, value in collection) {
			if ((filter(index, value) ? true : false) == keep) {
				result.append(value);
			}
		}
		return result;
	}
	case "table": {
		local result = {};
		foreach (key, value in collection) {
			if ((filter(key, value) ? true : false) == keep) {
				result[key] <- value;
			}
		}
		return result;
	}
	}
	throw "type miss match";
}

function Collection::removed(collection, filter)
{
	return ::Collection.filtered__(collection, filter, false);
}

function Collection::selected(collection, filter)
{
	return ::Collection.filtered__(collection, filter, true);
}

function Collection::remove(collection, filter)
{
	return ::Collection.copy(collection, ::Collection.removed(collection, filter));
}

function Collection::select(collection, filter)
{
	return ::Collection.copy(collection, ::Collection.selected(collection, filter));
}
