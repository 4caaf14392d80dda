# yomitor_exec_field(PATH OUT): PATH as the launcher's Exec= program. Bare
# when it can be, since Debian's xdg-open in generic mode (a plain window
# manager) runs the field as it is written and fails on a quoted path;
# quoted and escaped as the desktop entry rules ask only when it holds a
# space or another character that needs it. Included by the install scripts
# too.
function(yomitor_exec_field path out)
  string(REPLACE "%" "%%" path "${path}")
  if(path MATCHES "[^A-Za-z0-9_./+%-]")
    string(REPLACE "\\" "\\\\\\\\" path "${path}")
    string(REPLACE "\"" "\\\\\"" path "${path}")
    string(REPLACE "`" "\\\\`" path "${path}")
    string(REPLACE "$" "\\\\$" path "${path}")
    set(path "\"${path}\"")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
