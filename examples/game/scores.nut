// The high-score table: the five best scores with their levels, kept in scores.txt.
scores <- [];

function loadScores() {
    local saved = IO.readTextFile("scores.txt");
    try {
        if (saved != null) scores = Util.deserialize(saved);
    } catch (e) {
        Log.w("scores", "scores.txt is damaged: " + e);
    }
}

// Adds a score and saves the table; returns its place (0 is the best), or null.
function addScore(score, level) {
    local entry = { score = score, level = level };
    scores.append(entry);
    scores.sort(@(a, b) b.score <=> a.score);
    if (scores.len() > 5) scores.resize(5);
    IO.writeTextFile("scores.txt", Util.serialize(scores));
    return scores.find(entry);
}
