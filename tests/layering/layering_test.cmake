# Configures the fixture once per case and compares the outcome: whether the
# configuration stops, the chains of links its error names and the chains
# its warnings name.
cmake_policy(VERSION 3.25)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/fixture)
set(falhas)

# The chains of links a message of CMake's of one kind names, sorted.
function(cadeias_de saida tipo out)
    set(achadas)
    string(REGEX MATCHALL "CMake ${tipo} at [^\n]*\n(\n|  [^\n]*\n)*" blocos "${saida}")
    foreach(bloco IN LISTS blocos)
        string(REGEX MATCHALL "velta_[a-z_]+( -> [A-Za-z0-9_:]+)+" nomeadas "${bloco}")
        list(APPEND achadas ${nomeadas})
    endforeach()
    list(SORT achadas)
    set(${out} "${achadas}" PARENT_SCOPE)
endfunction()

# case | stops | chains of the error | chains of the warnings (several joined by @)
set(casos
    "limpo|NO||"
    "direto|YES|velta_data -> velta_shell -> Qt6::Widgets@velta_shell -> Qt6::Widgets|"
    "transitivo|YES|velta_data -> velta_report -> Qt6::PrintSupport -> Qt6::Widgets@velta_report -> Qt6::PrintSupport -> Qt6::Widgets|"
    "privado|YES|velta_data -> velta_shell_ui -> velta_widgets -> Qt6::Widgets|"
    "condicional|YES|velta_data -> velta_report -> Qt6::Widgets@velta_report -> Qt6::Widgets|"
    "pendente|YES|velta_pcasp -> velta_shell_ui -> velta_widgets -> Qt6::Widgets|velta_controls -> Qt6::Widgets"
    "apelido|YES|velta_pcasp -> Qt6::Widgets|")

foreach(caso IN LISTS casos)
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 nome)
    list(GET partes 1 para)
    list(GET partes 2 erros)
    list(GET partes 3 avisos)
    string(REPLACE "@" ";" erros "${erros}")
    string(REPLACE "@" ";" avisos "${avisos}")
    list(SORT erros)
    list(SORT avisos)

    set(dir ${TRABALHO}/${nome})
    file(REMOVE_RECURSE ${dir})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${dir} -DVELTA_SOURCE_DIR=${VELTA_SOURCE_DIR}
                -DCASO=${nome}
        RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
    if(rc EQUAL 0)
        set(parou NO)
    else()
        set(parou YES)
    endif()
    if(NOT parou STREQUAL para)
        string(APPEND falhas "\n${nome}: the configuration should stop: ${para}; it did: ${parou}\n${saida}")
        continue()
    endif()
    cadeias_de("${saida}" "Error" nomeadas)
    if(NOT "${nomeadas}" STREQUAL "${erros}")
        string(APPEND falhas "\n${nome}: the error names [${nomeadas}], expected [${erros}]")
    endif()
    cadeias_de("${saida}" "Warning" nomeadas)
    if(NOT "${nomeadas}" STREQUAL "${avisos}")
        string(APPEND falhas "\n${nome}: the warnings name [${nomeadas}], expected [${avisos}]")
    endif()
    if(nome STREQUAL "limpo")
        file(READ ${dir}/bibliotecas.md grafo)
        foreach(linha
                "| velta_data | engine | no | velta_core, velta_report, velta_shell |"
                "| velta_shell_ui | screens | yes | velta_shell, velta_widgets |"
                "| velta_app | screens | yes | velta_data, velta_report_ui, velta_shell_ui |"
                "\"velta_report_ui\" -> \"velta_report\";"
                "\"velta_widgets\" -> \"Qt6::Widgets\";")
            string(FIND "${grafo}" "${linha}" achou)
            if(achou EQUAL -1)
                string(APPEND falhas "\nlimpo: the graph lacks ${linha}")
            endif()
        endforeach()
    endif()
endforeach()

if(falhas)
    message(FATAL_ERROR "${falhas}")
endif()
