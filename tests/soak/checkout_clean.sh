#!/bin/sh
# Runs a command (the rest of the arguments) and fails when it fails or when
# git sees the checkout (the first argument) other than before it. Outside a
# git checkout only the command's result counts.
checkout="$1"
shift
state() {
  if git -C "$checkout" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$checkout" status --porcelain --untracked-files=all
    git -C "$checkout" diff --binary | sha1sum
  fi
}
before=$(state)
"$@" || exit 1
after=$(state)
if [ "$before" != "$after" ]; then
  echo "the run changed the checkout:" >&2
  git -C "$checkout" status --porcelain --untracked-files=all >&2
  exit 1
fi
