// ★ a setup in UTF-8: title ← here
title = "星 – stars";
