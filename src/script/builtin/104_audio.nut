// Audio ライブラリの組み込みスクリプト。Audio テーブル (Sound, Group, Channel) は
// ネイティブ側ですべて登録されるので、ここで追加する定義はない。
