// Keeps heist_sdk non-empty while its folders fill.
