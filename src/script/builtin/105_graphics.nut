// Graphics ライブラリの組み込みスクリプト: スクリーンキャンバスの取得。
// ネイティブ部分を Graphics テーブルに登録した直後に一度だけ実行される。

// getScreenCanvas が最初に作ったスクリーンキャンバスのインスタンス。
Graphics.g_screenCanvas <- null;

// スクリーンキャンバスを返す。getScreenCanvas_ は呼ぶたびに新しいインスタンスを作るので、
// 最初の一つを覚えておいて使い回す。
function Graphics::getScreenCanvas()
{
	if (::Graphics.g_screenCanvas == null) {
		::Graphics.g_screenCanvas = ::Graphics.getScreenCanvas_();
	}
	return ::Graphics.g_screenCanvas;
}
