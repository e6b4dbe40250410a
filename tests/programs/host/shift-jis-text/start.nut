// 日本語のコメント
print("ゲーム開始\n");
return 0;
