// Every word the game shows, in one place. Kept in Shift_JIS, as older programs are written:
// the runtime reads a script as UTF-8 or Shift_JIS, whichever it is.
TEXT <- {
    font     = "IPAGothic",
    title    = "星あつめ",
    subtitle = "FALLING STARS",
    menu     = ["はじめる", "キー設定", "記録"],
    help     = "星を集めて、岩をよけよう",
    keys     = "キー設定",
    keysAsk  = "「%s」に使うキーを押してください",
    buttons  = ["上", "下", "左", "右", "決定"],
    score    = "スコア %d",
    level    = "レベル %d",
    gameOver = "ゲームオーバー",
    record   = "新記録！",
    records  = "記録",
    entry    = "%d位　%6d点　レベル %d",
    next     = "決定キーでつづける",
};
