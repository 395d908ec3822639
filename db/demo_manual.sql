-- Ajustes da demonstração para quem usa a estação à mão, carregados só no
-- banco kapro_demo (tools/services.sh), depois de db/demo/. O banco modelo
-- dos testes carrega db/demo/ sem este arquivo: os testes contam com os
-- padrões da planta.
--
-- Empresa 1:
--   paradas ligadas: o botão "<F12> Parar" aparece e F12 abre a janela de
--     parada; a ociosidade (tempo_ocioso_ctrl_paradas, 10 minutos) também;
--   estorno da última etiqueta (Alt+F11) até 120 s depois dela: o padrão de
--     5 s não dá tempo a uma pessoa de ler a etiqueta e decidir.

UPDATE kapro_pcp.parametros
   SET utiliza_controle_paradas = 1,
       limite_tempo_estorno_etiqueta = 120
 WHERE codigo_empresa = 1;
