#!/usr/bin/env bash
# The add-in library as the editor sees it: library_surface.sh LIBTABRIX.so [exports-only]
#   - its dynamic symbols are its entry points, nothing else;
#   - it holds no copy of a platform type's identity (type info or virtual table): those come
#     from the platform library, so that a cast or a catch across the two compares one thing.
# Prints what is wrong and fails; silent when all is well. "exports-only" leaves out the second
# check, for a build whose undefined-behaviour sanitizer (its checks of dynamic types) makes type
# info of its own for every class it checks.
set -u
library=$1
checks=${2:-all}
failed=0

expected="DllCanUnloadNow
DllGetClassObject
DllRegisterServer
DllResetState
DllUnregisterServer"
exported=$(nm -D --defined-only "$library" | awk '{ print $3 }' | sort)
if [ "$exported" != "$expected" ]; then
    echo "$library exports other symbols than its entry points:"
    diff <(echo "$expected") <(echo "$exported") | sed -n 's/^> /  + /p; s/^< /  - /p'
    failed=1
fi

# A platform template made on one of the add-in's own types (the colour box's holder) and the
# lambdas of platform templates are the add-in's own.
[ "$checks" = exports-only ] && exit $failed
copies=$(nm -C --defined-only "$library" |
    grep -E ' (typeinfo|vtable) for tabrix::(rt|win|page|host)::' |
    grep -v -e '{lambda' -e 'UserControlHolder<')
if [ -n "$copies" ]; then
    echo "$library holds its own copies of platform types:"
    echo "$copies" | sed 's/^/  /'
    failed=1
fi
exit $failed
