// Input ライブラリの組み込みスクリプト: 設定を覚えるコントローラー、各デバイスの入力名の表、
// 出来合いのキーボード・マウス・ジョイスティックのコントローラー、押されている入力の一覧。
// ネイティブ登録の直後に一度だけ実行される。

// 割り当てを設定の表に書き留める。配列なら写しを覚え、null (割り当ての解除) なら忘れる。
// それ以外は何も割り当てていないので表も変えない。
local remember = function(config, key, type, attachKeys)
{
	if (typeof attachKeys == "array") {
		config[key] <- { type = type, keys = clone attachKeys };
	}
	else if (attachKeys == null && key in config) {
		delete config[key];
	}
}

// ボタンと軸の割り当てを設定 (m_config) として覚えるコントローラー。
// 設定は ID ごとに { type = "button" か "axis", keys = 入力名の配列 } で、
// シリアライザーで保存し setConfig で戻せる。
class Input.Controller extends ::Input.Controller_
{
	m_config = null;

	constructor()
	{
		base.constructor();
		m_config = {};
	}

	// key が null なら全部、そうでなければその ID の割り当てを外す。
	// 割り当てたことのない ID を指定すると m_config に無いので例外になる。
	function clear(key = null)
	{
		if (key == null) {
			base.clear();
			m_config.clear();
		}
		else {
			base.clear(key);
			delete m_config[key];
		}
	}

	function setButton(key, attachKeys)
	{
		local result = base.setButton(key, attachKeys);
		remember(m_config, key, "button", attachKeys);
		return result;
	}

	function setAxis(key, attachKeys)
	{
		local result = base.setAxis(key, attachKeys);
		remember(m_config, key, "axis", attachKeys);
		return result;
	}

	// 設定を丸ごと置き換える。button でも axis でもない項目があればそこで false を返す
	// (それまでの項目は割り当てたまま)。getConfig() の表そのものを渡されても失わないよう、
	// 消す前に写しを取ってから読む。
	function setConfig(config)
	{
		local entries = clone config;
		clear();
		foreach (key, value in entries) {
			if (value.type == "button") {
				setButton(key, value.keys);
			}
			else if (value.type == "axis") {
				setAxis(key, value.keys);
			}
			else {
				return false;
			}
		}
		return true;
	}

	// 設定の表そのもの (写しではない)。
	function getConfig()
	{
		return m_config;
	}
}

// キーボードの入力名 (101 個)。添字がそのまま出来合いのコントローラーの ID になる。
Input.keyboardTable__ <- [
	"key.backspace", "key.tab", "key.enter", "key.pause", "key.capslock", "key.escape",
	"key.space", "key.lshift", "key.rshift", "key.lctrl", "key.rctrl", "key.lalt", "key.ralt",
	"key.lwin", "key.rwin", "key.pageup", "key.pagedown", "key.end", "key.home", "key.insert",
	"key.delete", "key.left", "key.up", "key.right", "key.down", "key.f1", "key.f2", "key.f3",
	"key.f4", "key.f5", "key.f6", "key.f7", "key.f8", "key.f9", "key.f10", "key.f11", "key.f12",
	"key.0", "key.1", "key.2", "key.3", "key.4", "key.5", "key.6", "key.7", "key.8", "key.9",
	"key.a", "key.b", "key.c", "key.d", "key.e", "key.f", "key.g", "key.h", "key.i", "key.j",
	"key.k", "key.l", "key.m", "key.n", "key.o", "key.p", "key.q", "key.r", "key.s", "key.t",
	"key.u", "key.v", "key.w", "key.x", "key.y", "key.z", "key.colon", "key.semcolon",
	"key.comma", "key.minus", "key.dot", "key.slash", "key.at", "key.lsb", "key.yen", "key.rsb",
	"key.caret", "key.backslash", "key.num0", "key.num1", "key.num2", "key.num3", "key.num4",
	"key.num5", "key.num6", "key.num7", "key.num8", "key.num9", "key.numadd", "key.numsub",
	"key.nummul", "key.numdiv", "key.numdot", "key.numenter"
];

// マウスのボタンとホイールの入力名 (カーソル位置は含まない)。
Input.mouseTable__ <- [
	"mouse.left", "mouse.right", "mouse.middle", "mouse.ex1", "mouse.ex2",
	"mouse.wheel", "mouse.wheelu", "mouse.wheeld"
];

// ジョイスティック 0 ～ 3 の入力名。左、右、上、下の順 (右が上より先) にボタン 1 ～ 12 が続く。
Input.joyTable__ <- [];
for (local id = 0; id < 4; ++id) {
	local prefix = "joy" + id + ".";
	local names = [prefix + "left", prefix + "right", prefix + "up", prefix + "down"];
	for (local button = 1; button <= 12; ++button) {
		names.append(prefix + "btn" + button);
	}
	::Input.joyTable__.append(names);
}

// 表の各入力名を、その添字を ID とするボタンとして割り当てたコントローラー。
local createFromTable = function(table)
{
	local controller = ::Input.Controller();
	foreach (i, name in table) {
		controller.setButton(i, [name]);
	}
	return controller;
}

Input.createKeyboard <- function()
{
	return createFromTable(::Input.keyboardTable__);
}

Input.createMouse <- function()
{
	return createFromTable(::Input.mouseTable__);
}

// ID が 0 ～ 3 でなければ null。
Input.createJoystick <- function(ID)
{
	if (ID < 0 || ID > 3) {
		return null;
	}
	return createFromTable(::Input.joyTable__[ID]);
}

// コントローラーを更新し、押されている入力の名前を表の順に返す。
local pressedNames = function(controller, table)
{
	controller.update();
	local pressed = [];
	foreach (i, name in table) {
		if (controller.isPressed(i)) {
			pressed.append(name);
		}
	}
	return pressed;
}

Input.getKeyboardKeys <- function()
{
	return pressedNames(::Input.keyboard__, ::Input.keyboardTable__);
}

Input.getMouseKeys <- function()
{
	return pressedNames(::Input.mouse__, ::Input.mouseTable__);
}

// ID が 0 ～ 3 でなければ null。
Input.getJoystickKeys <- function(ID)
{
	if (ID < 0 || ID > 3) {
		return null;
	}
	return pressedNames(::Input.joysticks__[ID], ::Input.joyTable__[ID]);
}

Input.keyboard__ <- ::Input.createKeyboard();
Input.mouse__ <- ::Input.createMouse();
Input.joysticks__ <- [];
for (local id = 0; id < 4; ++id) {
	::Input.joysticks__.append(::Input.createJoystick(id));
}
