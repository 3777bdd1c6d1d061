# The bot's planner and search are tested as the bot builds them.
target_sources(test_bot PRIVATE ${HEIST_BOT_SOURCES})
target_include_directories(test_bot PRIVATE ${PROJECT_SOURCE_DIR})
