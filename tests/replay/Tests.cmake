# The script writer is the bot's own code; the rest of the bot stays out.
target_sources(test_replay PRIVATE ${PROJECT_SOURCE_DIR}/tools/bot/KeyPlan.cpp)
target_include_directories(test_replay PRIVATE ${PROJECT_SOURCE_DIR})
