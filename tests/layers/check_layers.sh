#!/usr/bin/env bash
# The direction of dependency between the layers, read from the #include lines:
#  - the program (its folders and the machine-independent part of platform/) includes
#    no machine's header and no terminal, spooler or thread library;
#  - the production driver sits above the modes, the editor and printing: nothing but
#    the frame includes it, and the editor never includes the production driver;
#  - the editor takes nothing from production but its text (TextBuffer.h), and nothing
#    of production below the driver includes the editor;
#  - no header of the program includes a header of a machine.
# Prints each offending line and fails if there is one.
set -uo pipefail
src=${1:?usage: check_layers.sh SOURCE_DIR}/src
cd "$src" || exit 2
program_files=$(find frame ui wordbase production editing platform/dos -name '*.[ch]*'; ls platform/*.cpp platform/*.h Program.h)
status=0
offend() { echo "$1: $2"; status=1; }

while IFS= read -r hit; do offend "the program includes a machine or a system library" "$hit"
done < <(grep -HnE '#include +["<](platform/(terminal|scripted|headless|web)/|n?curses|cups/|thread>|mutex>|condition_variable>|pthread)' $program_files)

while IFS= read -r hit; do offend "only the frame calls the production driver" "$hit"
done < <(grep -HnE '#include +"production/driver/' $(find ui wordbase production editing platform -name '*.[ch]*') | grep -v '^production/driver/')

while IFS= read -r hit; do offend "the editor takes only the text from production" "$hit"
done < <(grep -HnE '#include +"production/' $(find editing -name '*.[ch]*') | grep -v '"production/TextBuffer.h"')

while IFS= read -r hit; do offend "production below the driver includes the editor" "$hit"
done < <(grep -HnE '#include +"editing/' $(find production -name '*.[ch]*') | grep -v '^production/driver/')

exit $status
