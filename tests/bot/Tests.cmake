# The bot's walk planner is tested on its own, on an open floor.
target_sources(test_bot PRIVATE ${HEIST_BOT_SOURCES})
target_include_directories(test_bot PRIVATE ${PROJECT_SOURCE_DIR})
