// Util ライブラリの組み込みスクリプト: フレーム制御 (fwait)、値のシリアライズ、
// カウンター、リングバッファー。ネイティブ部分 (Timer, Fps, serialize_) を Util テーブルに
// 登録した直後に一度だけ実行される。

// 平坦化したバッファーの中でオブジェクトを表す印。どれも 7 文字。
const SERIALIZE_MARKER_ARRAY = "@A#^r%Y";
const SERIALIZE_MARKER_TABLE = "@T#^a%B";
const SERIALIZE_MARKER_INSTANCE = "@I#^n%S";
const SERIALIZE_MARKER_REF = "@R#^e%F";
// 印と同じ文字列の値の前に置く。これがないと、その値は読み戻すときに印と見なされてしまう。
const SERIALIZE_MARKER_STRING = "@S#^t%R";

// 直列化されたインスタンスのクラス名として認める形。
Util.class_name_pattern__ <- regexp(@"^[A-Za-z_]\w*(\.[A-Za-z_]\w*)*$");

Util.serialize_markers__ <- {
	[SERIALIZE_MARKER_ARRAY] = true,
	[SERIALIZE_MARKER_TABLE] = true,
	[SERIALIZE_MARKER_INSTANCE] = true,
	[SERIALIZE_MARKER_REF] = true,
	[SERIALIZE_MARKER_STRING] = true,
};

// ----------------------------------------------------------------------------
// フレーム制御

Util.g_quorvantis_fps <- Util.Fps(60);

// フレームをホストに返し、再開されたら次のフレームの予定時刻まで待つ。
// 待つのは前のフレームが表示された後になる。
function Util::fwait(fps)
{
	if (::Util.g_quorvantis_fps.getFps() != fps) {
		::Util.g_quorvantis_fps.setFps(fps);
	}
	::halt();
	::Util.g_quorvantis_fps.wait();
}

// ----------------------------------------------------------------------------
// シリアライズ

function Util::serialize(value)
{
	local serializer = ::Util.Serializer();
	serializer.push(value);
	return serializer.serialize();
}

function Util::deserialize(value)
{
	return ::Util.Deserializer(value).pop();
}

// Util.deserialize_ はネイティブ: シリアライザーの書いた形式だけを読み、何も評価しない。

// 値を基本型だけの平坦な配列にする。共有されたオブジェクトは二度目から参照の印になる。
class Util.Serializer
{
	m_buffer = null;
	// 書き終えたオブジェクトの id。値としてオブジェクト自身を持ち、書いている間に
	// 一時オブジェクトが解放されて同じアドレス (= 同じ id) が再利用されるのを防ぐ。
	m_objects = null;
	// 中身を書いている途中のオブジェクト (キーはオブジェクト自身)。ここにあるものに
	// もう一度出会ったら、値が自分自身を含んでいる。
	m_writing = null;

	constructor()
	{
		m_buffer = [];
		m_objects = {};
		m_writing = {};
	}

	function serialize()
	{
		return ::Util.serialize_(m_buffer);
	}

	function reset()
	{
		m_buffer = [];
		m_objects = {};
		m_writing = {};
	}

	function isSerializer()
	{
		return true;
	}

	function isDeserializer()
	{
		return false;
	}

	function process(value)
	{
		push(value);
		return value;
	}

	function push(value)
	{
		switch (type(value)) {
		case "array":
			pushArray(value);
			return;
		case "table":
			pushTable(value);
			return;
		case "instance":
			pushInstance(value);
			return;
		case "string":
			if (value in ::Util.serialize_markers__) {
				m_buffer.append(SERIALIZE_MARKER_STRING);
			}
			break;
		}
		m_buffer.append(value);
	}

	function pushArray(value)
	{
		local id = value.tostring();
		if (containsObject(id)) {
			pushRef__(id);
			return;
		}
		beginObject__(value);
		m_buffer.append(SERIALIZE_MARKER_ARRAY);
		m_buffer.append(id);
		m_buffer.append(value.len());
		foreach (element in value) {
			push(element);
		}
		endObject__(value);
		registerObject(id, value);
	}

	function pushTable(value)
	{
		local id = value.tostring();
		if (containsObject(id)) {
			pushRef__(id);
			return;
		}
		beginObject__(value);
		m_buffer.append(SERIALIZE_MARKER_TABLE);
		m_buffer.append(id);
		m_buffer.append(value.len());
		foreach (key, element in value) {
			// 他の型のキーは読み戻すと別のキーになるか、テキストにできない。
			local keyType = type(key);
			if (keyType != "integer" && keyType != "string") {
				throw "Util.Serializer: table key cannot be written";
			}
			m_buffer.append(key);
			push(element);
		}
		endObject__(value);
		registerObject(id, value);
	}

	function pushInstance(value)
	{
		local id = value.tostring();
		if (containsObject(id)) {
			pushRef__(id);
			return;
		}
		beginObject__(value);
		m_buffer.append(SERIALIZE_MARKER_INSTANCE);
		m_buffer.append(id);
		m_buffer.append(value.serialize_class());
		value.serialize_process(this);
		endObject__(value);
		registerObject(id, value);
	}

	function containsObject(id)
	{
		return id in m_objects;
	}

	function registerObject(id, object = true)
	{
		m_objects[id] <- object;
	}

	function pushRef__(id)
	{
		m_buffer.append(SERIALIZE_MARKER_REF);
		m_buffer.append(id);
	}

	function beginObject__(value)
	{
		if (value in m_writing) {
			throw "Util.Serializer: value contains itself";
		}
		m_writing[value] <- true;
	}

	function endObject__(value)
	{
		delete m_writing[value];
	}
}

// Util.Serializer の作ったテキストから値を組み立て直す。
class Util.Deserializer
{
	m_buffer = null;
	m_bufferIndex = 0;
	m_objects = null;

	constructor(serializedValue)
	{
		m_buffer = ::Util.deserialize_(serializedValue);
		m_bufferIndex = 0;
		m_objects = {};
	}

	function reset(serializedValue)
	{
		m_buffer = ::Util.deserialize_(serializedValue);
		m_bufferIndex = 0;
		m_objects = {};
	}

	function isSerializer()
	{
		return false;
	}

	function isDeserializer()
	{
		return true;
	}

	function process(value)
	{
		return pop();
	}

	function pop()
	{
		local value = popValue();
		if (type(value) == "string") {
			switch (value) {
			case SERIALIZE_MARKER_ARRAY:
				return popArray();
			case SERIALIZE_MARKER_TABLE:
				return popTable();
			case SERIALIZE_MARKER_INSTANCE:
				return popInstance();
			case SERIALIZE_MARKER_REF:
				return popRef();
			case SERIALIZE_MARKER_STRING:
				return popValue();
			}
		}
		return value;
	}

	function popValue()
	{
		return m_buffer[m_bufferIndex++];
	}

	function popArray()
	{
		local id = popValue();
		local length = popValue();
		// 一つずつ追加する: 壊れたデータの大きすぎる長さはメモリーではなくデータを使い切る。
		local value = [];
		for (local i = 0; i < length; ++i) {
			value.append(pop());
		}
		registerObject(id, value);
		return value;
	}

	function popTable()
	{
		local id = popValue();
		local count = popValue();
		local value = {};
		for (local i = 0; i < count; ++i) {
			local key = popValue();
			value[key] <- pop();
		}
		registerObject(id, value);
		return value;
	}

	function popInstance()
	{
		local id = popValue();
		local className = popValue();
		local value = createClassInstance(className);
		value.serialize_process(this);
		registerObject(id, value);
		return value;
	}

	function popRef()
	{
		return getObject(popValue());
	}

	// クラス名は識別子を "." でつないだもの。ルートテーブルからたどって探し、評価はしない。
	// クラス以外 (関数など) は呼ばない。
	function createClassInstance(className)
	{
		local found = null;
		if (type(className) == "string" && ::Util.class_name_pattern__.match(className)) {
			found = ::getroottable();
			foreach (part in ::split(className, ".")) {
				local kind = type(found);
				if ((kind != "table" && kind != "class") || !(part in found)) {
					found = null;
					break;
				}
				found = found[part];
			}
		}
		if (type(found) != "class") {
			throw "Util.Deserializer: no class named '" + className + "'";
		}
		return found();
	}

	function containsObject(id)
	{
		return id in m_objects;
	}

	function getObject(id)
	{
		return m_objects[id];
	}

	function registerObject(id, object)
	{
		m_objects[id] <- object;
	}
}

// ----------------------------------------------------------------------------
// カウンター

class Util.Counter
{
	m_value = 0;

	constructor(value = 0)
	{
		m_value = value;
	}

	function get()
	{
		return m_value;
	}

	function set(value)
	{
		m_value = value;
	}

	function inc(step = 1)
	{
		m_value += step;
	}

	function dec(step = 1)
	{
		m_value -= step;
	}

	function _cloned(original)
	{
		m_value = original.m_value;
	}
}

// min から max の範囲を回る。max を超えると min に、min を下回ると max に戻る。
class Util.LoopCounter
{
	m_value = 0;
	m_min = 0;
	m_max = 0;

	constructor(min, max, value = null)
	{
		if (min > max) {
			throw "Util.LoopCounter: min > max";
		}
		if (value == null) {
			value = min;
		} else if (value < min || value > max) {
			throw "Util.LoopCounter: value is out range";
		}
		m_min = min;
		m_max = max;
		m_value = value;
	}

	function getMin()
	{
		return m_min;
	}

	function getMax()
	{
		return m_max;
	}

	function get()
	{
		return m_value;
	}

	function set(value)
	{
		if (value < m_min || value > m_max) {
			throw "Util.LoopCounter: value is out range";
		}
		m_value = value;
	}

	// 一単位ずつ abs(step) 回進め、範囲を出るたびに反対の端へ回る。
	function inc(step = 1)
	{
		if (typeof step == "integer" && typeof m_value == "integer" &&
			typeof m_min == "integer" && typeof m_max == "integer") {
			local range = m_max - m_min + 1;
			// 範囲が整数に収まれば、同じ結果を剰余で求める (大きな step でもすぐ終わる)。
			if (range > 0) {
				local offset = m_value - m_min;
				local units = step % range;
				if (units < 0) {
					units += range;
				}
				local room = range - offset;
				m_value = m_min + (units >= room ? units - room : offset + units);
				return;
			}
		}
		local count = step < 0 ? -step : step;
		local unit = step > 0 ? 1 : -1;
		for (local i = 0; i < count; ++i) {
			m_value += unit;
			if (m_value < m_min) {
				m_value = m_max;
			} else if (m_value > m_max) {
				m_value = m_min;
			}
		}
	}

	function dec(step = 1)
	{
		inc(-step);
	}

	function _cloned(original)
	{
		m_value = original.m_value;
		m_min = original.m_min;
		m_max = original.m_max;
	}
}

// min から max の範囲で止まる。
class Util.StopCounter
{
	m_value = 0;
	m_min = 0;
	m_max = 0;

	constructor(min, max, value = null)
	{
		if (min > max) {
			throw "Util.StopCounter: min > max";
		}
		if (value == null) {
			value = min;
		} else if (value < min || value > max) {
			throw "Util.StopCounter: value is out range";
		}
		m_min = min;
		m_max = max;
		m_value = value;
	}

	function getMin()
	{
		return m_min;
	}

	function getMax()
	{
		return m_max;
	}

	function get()
	{
		return m_value;
	}

	function set(value)
	{
		if (value < m_min || value > m_max) {
			throw "Util.StopCounter: value is out range";
		}
		m_value = value;
	}

	function inc(step = 1)
	{
		m_value += step;
		if (m_value > m_max) {
			m_value = m_max;
		}
		if (m_value < m_min) {
			m_value = m_min;
		}
	}

	function dec(step = 1)
	{
		inc(-step);
	}

	function _cloned(original)
	{
		m_value = original.m_value;
		m_min = original.m_min;
		m_max = original.m_max;
	}
}

// 包んだカウンターを逆向きに動かす。
class Util.ReverseCounter
{
	m_counter = null;

	constructor(counter)
	{
		m_counter = counter;
	}

	function get()
	{
		return m_counter.get();
	}

	function set(value)
	{
		return m_counter.set(value);
	}

	function inc(step = 1)
	{
		m_counter.dec(step);
	}

	function dec(step = 1)
	{
		m_counter.inc(step);
	}

	function _cloned(original)
	{
		m_counter = clone original.m_counter;
	}
}

// ----------------------------------------------------------------------------
// リングバッファー: 一杯になった後は、追加するたびに最も古い要素を置き換える。

class Util.RingBuffer
{
	m_buffer = null;
	m_top = -1;     // 一度一杯になるまで -1、その後は最も新しい要素の位置
	m_bottom = 0;   // 次に書く位置

	constructor(size)
	{
		m_buffer = array(size);
		m_top = -1;
		m_bottom = 0;
	}

	function append(val)
	{
		m_buffer[m_bottom] = val;
		if (m_top >= 0 || m_bottom == m_buffer.len() - 1) {
			m_top = m_bottom;
		}
		m_bottom = (m_bottom + 1) % m_buffer.len();
	}

	function clear()
	{
		m_top = -1;
		m_bottom = 0;
	}

	function getCapacity()
	{
		return m_buffer.len();
	}

	function len()
	{
		return m_top < 0 ? m_bottom : m_buffer.len();
	}

	// 最も古い要素が 0、最も新しい要素が len() - 1。
	function get(index)
	{
		if (index < 0 || index >= len()) {
			throw "out of range";
		}
		local oldest = m_top < 0 ? 0 : m_bottom;
		return m_buffer[(oldest + index) % m_buffer.len()];
	}

	function top()
	{
		return get(0);
	}

	function bottom()
	{
		return get(len() - 1);
	}

	function toArray()
	{
		local count = len();
		local result = array(count);
		for (local i = 0; i < count; ++i) {
			result[i] = get(i);
		}
		return result;
	}
}
