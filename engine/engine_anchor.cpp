// Keeps heist_engine non-empty while its folders fill.
