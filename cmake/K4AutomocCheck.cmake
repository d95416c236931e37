# Run by the build (k4_automoc_check in K4.cmake): FILES names the files of
# the targets that CMake configured without moc. When one of them now needs
# moc, touch STAMP, which makes the next build configure again (and turn moc
# on for its target), and fail with the file's name; else touch CHECKED.
# WORDS: K4_MOC_WORDS, separated by commas.
string(REPLACE "," ";" WORDS "${WORDS}")
file(STRINGS "${FILES}" files)
set(needing "")
foreach(path IN LISTS files)
  if(EXISTS "${path}")
    file(READ "${path}" text)
    foreach(word IN LISTS WORDS)
      string(FIND "${text}" "${word}" at)
      if(at GREATER -1)
        list(APPEND needing "${path}")
        break()
      endif()
    endforeach()
  endif()
endforeach()
if(needing)
  file(TOUCH "${STAMP}")
  list(JOIN needing "\n  " names)
  message(FATAL_ERROR "These files now need moc, which their targets were configured without:\n  ${names}\n"
    "The next build configures again and runs moc for them.")
endif()
file(TOUCH "${CHECKED}")
