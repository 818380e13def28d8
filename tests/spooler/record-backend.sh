#!/bin/sh
# A spooler backend that keeps what it receives. The device URI names the directory
# (varilexe-record:/some/dir); each job leaves there its data, title and format.
if [ $# -eq 0 ]; then
  echo 'direct varilexe-record "Unknown" "Recording printer of the tests"'
  exit 0
fi
dir=${DEVICE_URI#*:}
job=$1
printf '%s\n' "$3" >"$dir/job-$job.title"
printf '%s\n' "$CONTENT_TYPE" >"$dir/job-$job.format"
if [ $# -ge 6 ]; then
  cat "$6" >"$dir/.job-$job" || exit 1
else
  cat >"$dir/.job-$job" || exit 1
fi
# The data appears whole or not at all, so that the test never reads half a job.
mv "$dir/.job-$job" "$dir/job-$job.data"
