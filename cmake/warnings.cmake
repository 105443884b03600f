# The warning flags of every target: the desktop build, the board build and,
# through the installed package's config, programs built on their own.
set(SOMARIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
