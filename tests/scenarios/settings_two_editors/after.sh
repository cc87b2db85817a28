# Each editor reads its script from a FIFO, line by line, and its answers come back through
# another, so the two run side by side in a fixed order.
set -u
mkfifo first.in first.out second.in second.out
"$TABRIX_HOST" --settings settings.ini --script - <first.in >first.out 2>first.err &
first=$!
"$TABRIX_HOST" --settings settings.ini --script - <second.in >second.out 2>second.err &
second=$!
exec 3>first.in 4<first.out 5>second.in 6<second.out
ask() {  # ask NAME IN OUT LINE: one line to an editor, and the one line it answers
    echo "$4" >&"$2"
    local answer
    IFS= read -r -t 30 answer <&"$3" || answer="(no answer)"
    echo "$1: $answer"
}
# Both have started and read the layout once they answer.
ask first 3 4 'bar position "Korvel Media"'
ask second 5 6 'bar position "Korvel Media"'
echo 'bar add "Left Bar"' >&3
ask first 3 4 'bar position "Left Bar"'
echo 'bar add "Right Bar"' >&5
ask second 5 6 'bar position "Right Bar"'
exec 3>&- 5>&-
wait "$first"; echo "first ends with $?"
wait "$second"; echo "second ends with $?"
cat first.err second.err
echo "a fourth editor finds:"
echo menus | "$TABRIX_HOST" --settings settings.ini --script -
